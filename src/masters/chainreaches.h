#pragma once
// Whether one record sits on the chain that starts at another: the parents of a sub-item,
// job, sub-vendor, sub-location or sub-type, or the components of a group or assembly. The
// editors ask it before they store a parent or a component, so that no record ends up under
// itself and no group contains itself.
#include "core/data/connection.h"

// The chains: Parent of the table (the parent's key, kept as text), and ProductSet from a
// group (ProductGroup) to its components (Component).
enum class Chain { Product, Customer, Vendor, Warehouse, CustomerType, VendorType, JobType, ProductSet };

// True when following the chain from `from` (its parent, that one's parent, ...; for
// ProductSet its components, theirs, ...) reaches `target`; from == target counts. A loop
// already stored ends the walk. A database failure raises the connection's first error as an
// AppError (the errors stay on the connection for the error box).
bool ChainReaches(Connection& db, Chain chain, long from, long target);
