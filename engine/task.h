#pragma once
// Time-sliced tasks as C++20 coroutines.
//
//   Task<> Blink(Element* e) {
//       for (;;) { e->SetActive(!e->activeSelf()); co_await WaitForSeconds(0.5f); }
//   }
//   handle = StartTask(Blink(dot));   // inside a Behaviour; runs at once up to the first co_await
//
// A Task is lazy until started by a behaviour or awaited by another task. Awaiting a Task runs it
// inline; its waits suspend the whole chain. Every wait resumes in a later frame, in the order the
// root tasks were started, once its condition holds (see TaskScheduler).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zeko {

class TaskScheduler;

namespace detail {
struct PromiseBase {
    std::coroutine_handle<> continuation;  // the awaiting task, resumed when this one finishes
    std::exception_ptr exception;
};
}  // namespace detail

template <class T = void>
class [[nodiscard]] Task;

namespace detail {
template <class T>
struct Promise : PromiseBase {
    std::optional<T> result;
    Task<T> get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept;
    void return_value(T v) { result = std::move(v); }
    void unhandled_exception() { exception = std::current_exception(); }
};
template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept;
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
};

struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        if (auto c = h.promise().continuation) return c;
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};
template <class T>
auto Promise<T>::final_suspend() noexcept { return FinalAwaiter{}; }
inline auto Promise<void>::final_suspend() noexcept { return FinalAwaiter{}; }
}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : m_h(h) {}
    Task(Task&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) { if (m_h) m_h.destroy(); m_h = std::exchange(o.m_h, {}); }
        return *this;
    }
    ~Task() { if (m_h) m_h.destroy(); }

    bool valid() const { return bool(m_h); }
    bool done() const { return !m_h || m_h.done(); }
    Handle handle() const { return m_h; }
    Handle Release() { return std::exchange(m_h, {}); }

    // Awaiting a task runs it inline and resumes the awaiter when it finishes.
    bool await_ready() const noexcept { return !m_h || m_h.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        m_h.promise().continuation = awaiting;
        return m_h;
    }
    T await_resume() {
        auto& p = m_h.promise();
        if (p.exception) std::rethrow_exception(p.exception);
        if constexpr (!std::is_void_v<T>) return std::move(*p.result);
    }

private:
    Handle m_h;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() { return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this)); }
inline Task<void> Promise<void>::get_return_object() { return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this)); }
}  // namespace detail

// The common shape of every wait: suspend the current root task until `ready` holds; the
// scheduler checks it once per frame (and in extra resume passes for finished transfers).
struct WaitCondition {
    std::function<bool()> ready;
    bool transfer = false;  // a network/media completion that may resume within the same frame
    // Set for waits that end by themselves as app time passes (WaitForSeconds, NextFrame): resume
    // once app time reaches the time of the await plus this many seconds; `ready` is then unused.
    std::optional<float> seconds;
    bool await_ready() const noexcept { return false; }
    // Outside a started task there is nothing to resume it later: that is logged and the wait
    // does not suspend.
    bool await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// Resumes in the first frame whose app time is at least now + seconds.
WaitCondition WaitForSeconds(float seconds);
// Resumes in the next frame.
WaitCondition NextFrame();
// Resumes in the first frame in which pred() holds (checked from the next frame on).
WaitCondition WaitUntil(std::function<bool()> pred);

// A started task; empty when it has finished or was stopped.
class TaskHandle {
public:
    TaskHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }

private:
    friend class TaskScheduler;
    std::weak_ptr<int> m_alive;
    std::uint64_t m_id = 0;
};

} // namespace zeko
