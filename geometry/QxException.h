#pragma once
// The program's exception: a UTF-16 message and a code whose meaning belongs
// to the thrower. Handlers catch by reference and show the message.

#include <cstdint>
#include <exception>
#include <string>

template <typename T>
class QxException : public std::exception {
public:
    QxException(std::u16string message, T code) : message_(std::move(message)), code_(code) {}
    QxException(const char16_t* message, const T& code)
        : message_(message ? message : u""), code_(code) {}
    QxException(const QxException&) = default;
    QxException& operator=(const QxException&) = default;
    ~QxException() override = default;

    // The standard text; the program's own message is read with getMessage.
    const char* what() const noexcept override { return std::exception::what(); }

    std::u16string& getMessage(std::u16string& out) const {
        out = message_;
        return out;
    }
    T& getCode(T& out) const {
        out = code_;
        return out;
    }

    const std::u16string& message() const noexcept { return message_; }
    T code() const noexcept { return code_; }

private:
    std::u16string message_;
    T code_;
};

extern template class QxException<int>;
extern template class QxException<std::int64_t>;
