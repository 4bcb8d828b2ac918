#pragma once
// Asks the scheduler to run the calling thread (the window's) in short
// slices. A frame's work is a fraction of a millisecond, but on a machine
// whose every processor is busy, a thread that wakes for it waits for its
// turn behind threads that run for the scheduler's default slice of a few
// milliseconds. Linux (6.12 and later) takes a thread's requested slice as
// a sign of how soon it wants to run once woken: a short one puts the window
// ahead of busy threads without taking more processor time than its share.
// Older kernels ignore the request. Needs no privilege.
//
// Thread: call it on the thread to schedule, normally the main thread.

#include <chrono>

namespace tolm::ui {

inline constexpr std::chrono::microseconds kWindowThreadSlice{1000};

// True when the kernel took the request.
bool askForShortSlices(std::chrono::microseconds slice = kWindowThreadSlice);

// The calling thread's slice as the kernel reports it; zero from a kernel
// that reports none.
std::chrono::microseconds requestedSlice();

}  // namespace tolm::ui
