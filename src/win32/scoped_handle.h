// RAII for kernel handles and GDI objects; copying is deleted, moving transfers ownership.
#pragma once

#include <windows.h>

#include <utility>

namespace quillo::win32 {

class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~ScopedHandle() { reset(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    ScopedHandle& operator=(ScopedHandle&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    void reset() {
        if (h_) CloseHandle(h_);
        h_ = nullptr;
    }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HANDLE h_;
};

template <typename T>
class ScopedGdiObject {
public:
    explicit ScopedGdiObject(T obj = nullptr) : obj_(obj) {}
    ~ScopedGdiObject() {
        if (obj_) DeleteObject(obj_);
    }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;
    ScopedGdiObject(ScopedGdiObject&& o) noexcept : obj_(std::exchange(o.obj_, nullptr)) {}
    ScopedGdiObject& operator=(ScopedGdiObject&& o) noexcept {
        if (this != &o) {
            if (obj_) DeleteObject(obj_);
            obj_ = std::exchange(o.obj_, nullptr);
        }
        return *this;
    }
    T get() const { return obj_; }

private:
    T obj_;
};

// Selects an object into a DC for the scope's duration.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    ~ScopedSelect() { SelectObject(dc_, old_); }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace quillo::win32
