/*
 * Carries the outcome of a fallible call as a value: Expected holds either a result or an error,
 * and Status holds success or a description. A callee returns the plain result or wraps its error
 * with unexpected(). The caller must test the outcome first, because reading the side that is not
 * held makes std::get throw std::bad_variant_access.
 */
#pragma once

#include <QString>
#include <utility>
#include <variant>

// Errors as values at file, crypto and parsing boundaries.
template <typename E> struct Unexpected
{
    E error;
};

// Decaying the type lets an lvalue or const argument give an Unexpected that owns its error and
// fits Expected's constructor.
template <typename E> Unexpected<std::decay_t<E>> unexpected(E&& error)
{
    return {std::forward<E>(error)};
}

template <typename T, typename E = QString> class Expected
{
public:
    // The alternative is chosen by index, since T and E may be the same type: Expected<QString>
    // holds a variant of two QStrings.
    Expected(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> failure) : m_state(std::in_place_index<1>, std::move(failure.error)) {}

    bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() { return std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

// The outcome of an operation that yields nothing but may fail with a description.
class Status
{
public:
    static Status ok() { return Status(); }
    static Status failure(const QString& description) { return Status(description); }

    bool isOk() const { return !m_failed; }
    explicit operator bool() const { return isOk(); }
    const QString& error() const { return m_error; }

private:
    Status() = default;
    explicit Status(const QString& description) : m_failed(true), m_error(description) {}
    bool m_failed = false;
    QString m_error;
};
