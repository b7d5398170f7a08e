#pragma once

#include <type_traits>
#include <utility>

namespace qv {

/// Gives a variable another value until the end of the scope.
template <class T>
class TScopedValue {
public:
    TScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable), earlier_(std::exchange(variable, std::move(value)))
    {
    }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;
    ~TScopedValue() { variable_ = std::move(earlier_); }

private:
    T& variable_;
    T earlier_;
};

/// Runs an action at the end of the scope, unless it was dismissed.
template <class Action>
class TScopeGuard {
public:
    explicit TScopeGuard(Action action) : action_(std::move(action)) {}
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;
    ~TScopeGuard()
    {
        if (armed_)
            action_();
    }

    void Dismiss() { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};

}  // namespace qv
