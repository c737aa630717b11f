#pragma once
// Intrusive reference counting for engine objects. An object starts with no owner; the first
// RefPtr that takes it becomes the owner, and the object is deleted when its last owner lets go.
// Code that needs an object to survive a call it makes holds a local RefPtr for that call.

#include <cassert>
#include <cstddef>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_refCount; }
    void release() {
        assert(m_refCount > 0);
        if (--m_refCount == 0) {
            delete this;
        }
    }
    int getReferenceCount() const { return m_refCount; }

protected:
    Ref() = default;

private:
    int m_refCount = 0;
};

// Owning smart pointer over a Ref-derived object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p) {
        if (m_ptr) {
            m_ptr->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : m_ptr(static_cast<T*>(o.detach())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(m_ptr, nullptr)) {
            p->release();
        }
    }
    // Gives up ownership without releasing; the caller takes over the reference.
    T* detach() { return std::exchange(m_ptr, nullptr); }

    T* get() const { return m_ptr; }
    T* operator->() const {
        assert(m_ptr);
        return m_ptr;
    }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    operator T*() const { return m_ptr; }

private:
    T* m_ptr = nullptr;
};

template <class T, class U>
RefPtr<T> staticRefCast(const RefPtr<U>& p) {
    return RefPtr<T>(static_cast<T*>(p.get()));
}
template <class T, class U>
RefPtr<T> dynamicRefCast(const RefPtr<U>& p) {
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

// Two-phase construction: the constructor only sets fields, init(...) may fail, and then the
// caller gets nothing. Classes expose this as their static create(...).
template <class T, class... Args>
RefPtr<T> createObject(Args&&... args) {
    RefPtr<T> obj(new T());
    if (!obj->init(std::forward<Args>(args)...)) {
        return nullptr;
    }
    return obj;
}

} // namespace engine
