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

// What an error box shows for any exception: an AppError's description, else its text.
inline QString ErrorDescription(const std::exception& e)
{
    if (auto* app = dynamic_cast<const AppError*>(&e))
        return app->description();
    return QString::fromUtf8(e.what()); // std::string texts here are UTF-8
}
