#pragma once
// A run-time error with a number and a description, the way every window's error box
// reports it ("<description>", program title). Raised by routines whose callers trap errors.
#include <QString>
#include <stdexcept>

class AppError : public std::runtime_error {
public:
    AppError(long number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    long number() const { return number_; }
    QString description() const { return description_; }

private:
    long number_;
    QString description_;
};
