# Sockets and TLS of the SMTP client.
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(stocklane_mail PUBLIC Qt6::Network)
