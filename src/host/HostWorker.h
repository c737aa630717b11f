#pragma once
// The thread the desktop's stand-ins for the Java side call back on, as a real ad network or
// system dialog calls back on its own thread: closures posted here run one after another, in
// the order of posting, on one thread that is not the main thread. That is what makes the
// facades' hop back to the main thread real on the desktop.
//
// The thread starts with the first post. stop() runs what is queued and joins; the destructor
// stops. Whoever owns the worker stops it before the director is destroyed (the callbacks post
// to the director's queue). post() and waitUntilIdle() may be called from any thread but the
// worker's own.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace host {

class HostWorker {
public:
    HostWorker() = default;
    ~HostWorker();
    HostWorker(const HostWorker&) = delete;
    HostWorker& operator=(const HostWorker&) = delete;

    // Ignored after stop().
    void post(std::function<void()> fn);
    // Blocks until everything posted before the call has run.
    void waitUntilIdle();
    void stop();
    // True when called on the worker's thread.
    bool isWorkerThread() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace host
