#pragma once
#include <QObject>

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ecr::ui {

// Exceptions must not leave a slot, event handler or timer callback: Qt does
// not expect them. Every such callback runs through Guard, which hands what it
// catches to the one application-wide exception handler.

// The text the application-wide handler shows for an exception.
constexpr const char* kErrorPrefix = "This program has generated an error - ";

// The message of a caught exception ("Unknown exception" for non-std ones).
std::string ExceptionText(std::exception_ptr error);

using ExceptionHandler = std::function<void(std::exception_ptr)>;
// Replaces the application-wide handler (an empty function restores the
// default, which shows kErrorPrefix + the message as an error box). Returns the
// previous handler.
ExceptionHandler SetExceptionHandler(ExceptionHandler handler);
// Passes an exception to the application-wide handler; never throws.
void HandleException(std::exception_ptr error) noexcept;

// Runs f; an exception it throws goes to the application-wide handler.
// Returns whether f completed.
template <class F> bool Guard(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

namespace detail {
template <class F, class Tuple, std::size_t... I> constexpr bool InvocableWith(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}
template <class F, class Tuple, std::size_t... I>
void InvokeFromTuple(F& f, Tuple& t, std::index_sequence<I...>) {
    f(std::get<I>(t)...);
}
// Calls f with the longest leading part of the signal's arguments it accepts,
// as Qt does for plain slots.
template <std::size_t N, class F, class Tuple> void InvokeLongestPrefix(F& f, Tuple& t) {
    if constexpr (InvocableWith<F, Tuple>(std::make_index_sequence<N>{}))
        InvokeFromTuple(f, t, std::make_index_sequence<N>{});
    else if constexpr (N > 0)
        InvokeLongestPrefix<N - 1>(f, t);
    else
        static_assert(N > 0, "the slot cannot be called with the signal's arguments");
}
} // namespace detail

// Connects a signal to a functor that runs guarded. The connection lives as
// long as `context`.
template <class Sender, class Signal, class F>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, const QObject* context, F f) {
    return QObject::connect(sender, signal, context, [f = std::move(f)](auto&&... args) mutable {
        auto t = std::forward_as_tuple(args...);
        Guard([&] { detail::InvokeLongestPrefix<sizeof...(args)>(f, t); });
    });
}

// Connects a signal to a member function of `receiver` that runs guarded.
template <class Sender, class Signal, class Obj, class Ret, class... SlotArgs>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, Obj* receiver,
                                       Ret (Obj::*method)(SlotArgs...)) {
    return QObject::connect(sender, signal, receiver, [receiver, method](SlotArgs... args) {
        Guard([&] { (receiver->*method)(args...); });
    });
}

} // namespace ecr::ui
