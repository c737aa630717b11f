/*
 * Runs posted closures one at a time on a lazily started thread. One mutex guards the queue and
 * both flags. m_wake tells run() about work or stopping, and m_idle tells waiters that the queue
 * has drained.
 */
#include "host/HostWorker.h"

namespace host {

HostWorker::~HostWorker() {
    stop();
}

void HostWorker::post(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping) {
        return;
    }
    m_queue.push_back(std::move(fn));
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void HostWorker::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void HostWorker::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_wake.notify_one();
    }
    if (m_thread.joinable()) {
        // Joined with the mutex released, since run() needs it to finish the queue.
        m_thread.join();
    }
}

bool HostWorker::isWorkerThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.get_id() == std::this_thread::get_id();
}

void HostWorker::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) {
            m_idle.notify_all();
            return; // stopping, and everything queued has run
        }
        std::function<void()> fn = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        // Unlocked so others can post while the closure runs; m_busy keeps waitUntilIdle() waiting
        // although the queue may already be empty.
        lock.unlock();
        fn();
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) {
            m_idle.notify_all();
        }
    }
}

} // namespace host
