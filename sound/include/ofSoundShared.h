// ofSoundShared: passing values between the audio thread and update/draw without locks.
//
// The sketch's audioRequested and audioReceived run on the audio thread (ofSoundStream.h), while
// update and draw run on the main thread. Anything both touch must be shared safely; these two
// types do it without a lock and without allocating once built, so the audio thread never waits
// for the main thread:
//
//     ofAudioValue<float> pitch{440.0f};     // main thread: pitch.set(880); audio: pitch.get()
//     ofAudioRing scope(4096);               // audio: scope.push(out, n); draw: scope.pop(...)
//
// ofAudioValue holds one value of a trivially copyable type that fits a lock-free atomic (float,
// int, double, a small struct of two floats ...): the latest one set wins. ofAudioRing carries
// a stream of floats from exactly one writing thread to exactly one reading thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <vector>

template <typename T>
class ofAudioValue {
    static_assert(std::is_trivially_copyable<T>::value, "ofAudioValue holds plain values");

public:
    ofAudioValue() = default;
    explicit ofAudioValue(T initial) : value_(initial) {}
    void set(T value) { value_.store(value, std::memory_order_release); }
    T get() const { return value_.load(std::memory_order_acquire); }
    // Whether the value is shared without a lock on this machine (true for float, int, double).
    bool isLockFree() const { return value_.is_lock_free(); }

private:
    std::atomic<T> value_{};
};

// A single-producer, single-consumer ring of floats. Built with its capacity (the storage is
// allocated then, never again); push and pop move as many values as fit or are there and
// return that count, never blocking.
class ofAudioRing {
public:
    explicit ofAudioRing(size_t capacity) : data_(capacity + 1) {}

    size_t capacity() const { return data_.size() - 1; }

    // Writer: appends up to count values; returns how many fitted.
    size_t push(const float* values, size_t count) {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t tail = tail_.load(std::memory_order_acquire);
        const size_t room = (tail + data_.size() - head - 1) % data_.size();
        const size_t n = count < room ? count : room;
        for (size_t i = 0; i < n; ++i) data_[(head + i) % data_.size()] = values[i];
        head_.store((head + n) % data_.size(), std::memory_order_release);
        return n;
    }

    // Reader: takes up to count values, oldest first; returns how many it took.
    size_t pop(float* values, size_t count) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t head = head_.load(std::memory_order_acquire);
        const size_t held = (head + data_.size() - tail) % data_.size();
        const size_t n = count < held ? count : held;
        for (size_t i = 0; i < n; ++i) values[i] = data_[(tail + i) % data_.size()];
        tail_.store((tail + n) % data_.size(), std::memory_order_release);
        return n;
    }

    // Values waiting for the reader (exact on the reader's side).
    size_t size() const {
        const size_t head = head_.load(std::memory_order_acquire);
        const size_t tail = tail_.load(std::memory_order_acquire);
        return (head + data_.size() - tail) % data_.size();
    }

private:
    std::vector<float> data_;
    std::atomic<size_t> head_{0};  // next slot the writer fills
    std::atomic<size_t> tail_{0};  // next slot the reader takes
};
