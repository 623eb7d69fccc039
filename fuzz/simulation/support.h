// What every part of the simulation uses: the switches that leave out a check or an action
// (QUILLO_SIM_SKIP), the readable replay (QUILLO_SIM_PRINT), the end of a process, a counter of
// nesting, and the limits of one input's run.
#pragma once

#include <cstdlib>
#include <string>

namespace quillo::sim {

// ---------------------------------------------------------------------------------------------
// Switches for faults that are being mended elsewhere: each leaves out one check or one action,
// so that the run can look further. Named in QUILLO_SIM_SKIP, comma-separated.
struct Skips {
    bool button_code_while_off = false;   // the button code stays set while gestures are off
    bool empty_symbol = false;            // a symbol without directions is complete
    bool second_recording = false;        // Button2 (or a double click) during a recording
    bool list1_during_recording = false;  // List1 enabled (and used) during a recording
    bool unreadable_file = false;         // the action that makes gesture.ini unreadable

    static Skips FromEnvironment() {
        Skips s;
        const char* env = std::getenv("QUILLO_SIM_SKIP");
        const std::string list = env != nullptr ? std::string(",") + env + "," : "";
        auto has = [&](const char* name) {
            return list.find(std::string(",") + name + ",") != std::string::npos;
        };
        s.button_code_while_off = has("button_code_while_off");
        s.empty_symbol = has("empty_symbol");
        s.second_recording = has("second_recording");
        s.list1_during_recording = has("list1_during_recording");
        s.unreadable_file = has("unreadable_file");
        return s;
    }
};

const Skips& Skip();

// Whether the run prints itself as a readable list of actions (QUILLO_SIM_PRINT).
bool Printing();

// A line of the printed run, indented by the nesting `depth`; nothing unless Printing().
void Print(int depth, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Thrown when the program ends its process (Exit, a close request) or dies in a write.
struct ProcessEnded {};

// Counts itself in `n` while it lives (when it counts at all).
class Within {
public:
    explicit Within(int& n, bool counts = true) : n_(n), by_(counts ? 1 : 0) { n_ += by_; }
    ~Within() { n_ -= by_; }
    Within(const Within&) = delete;
    Within& operator=(const Within&) = delete;

private:
    int& n_;
    int by_;
};

// A value set for a handler and put back when it ends, also by an exception.
class SetFor {
public:
    SetFor(int& v, int during) : v_(v), outer_(v) { v_ = during; }
    ~SetFor() { v_ = outer_; }
    SetFor(const SetFor&) = delete;
    SetFor& operator=(const SetFor&) = delete;

private:
    int& v_;
    int outer_;
};

inline constexpr int kMaxDepth = 24;          // nested pumps that may start another loop
inline constexpr int kWindDownPumps = 2000;   // pumps allowed to end every loop once input ran out
inline constexpr int kPumpsPerInputByte = 4;  // pumps allowed per byte of input (a hang otherwise)

}  // namespace quillo::sim
