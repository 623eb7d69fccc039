// The script engine's side: parser/'s own hand-over, queue and runner, stepped by the
// simulation on the queue's own thread, with an executor that writes each action down; and the
// one-line texts of the actions it is asked to carry out.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "script_engine.h"
#include "script_queue.h"

namespace quillo::sim {

// ---------------------------------------------------------------------------------------------
// The script engine: parser/'s own hand-over, queue and runner, joined to the simulation as
// parser.dll joins them to Windows, with an executor that writes each action down instead of
// carrying it out. The queue runs its jobs on its own thread, as in the DLL; the simulation
// steps it so that every run goes the same way: after a hand-over it waits until the thread has
// taken the job it may take, and a command runs past its start only when the simulation lets it
// (the action "the script engine finishes the command it runs"), the simulation's thread waiting
// until it has ended and the thread has taken the next one.

// An action as the executor was asked to carry it out, in one line.
std::string StrokeText(const std::vector<script::KeyStroke>& keys);
std::string ActionText(const script::Action& a);

// The system's code page of the simulation, as the engine's messages turn it into UTF-8.
std::string WrittenCp1251(const std::string& text);

class SimEngine {
public:
    // What a command accepted and queued must do when it runs.
    struct Expected {
        std::string name;
        std::vector<script::Action> actions;
        int language;
    };
    // What the last command run did.
    struct Ran {
        std::vector<std::string> actions;
        std::vector<std::string> boxes;  // the engine's boxes, as the user sees them
        bool on_window_thread = false;
    };

    SimEngine();
    // The process ends: whatever waits runs, and the queue's thread ends.
    ~SimEngine();
    SimEngine(const SimEngine&) = delete;
    SimEngine& operator=(const SimEngine&) = delete;

    // The hand-over as parser.dll's ParseScript makes it; `refused` receives the engine's notice
    // when the queue refused the command.
    unsigned char HandOver(const std::string& ansi, int language, std::string* refused);

    // Lets the command that runs go to its end, statement `fail_at` (1-based; 0 none) failing,
    // with a reason of the executor's own or without; returns what it did.
    Ran Finish(std::size_t fail_at, bool with_reason);

    bool Running();

    static constexpr const char* kReason = "the window is gone";

private:
    static constexpr std::size_t kEverything = static_cast<std::size_t>(-1);

    // Records each action on the queue's thread; ends the job it was made for when destroyed.
    class Recorder;

    // On the queue's thread: a job has been taken; it goes on once the simulation lets it.
    std::unique_ptr<script::ScriptExecutor> Begin();

    // Waits until the queue's thread has taken the next job, when one waits.
    void TakenNext(std::unique_lock<std::mutex>& guard);

    const std::thread::id window_thread_ = std::this_thread::get_id();
    script::EngineHost host_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::size_t queued_ = 0, started_ = 0, finished_ = 0, allowed_ = 0;
    std::size_t fail_at_ = 0;  // of the command running
    std::string reason_;
    Ran ran_;
    std::vector<std::string> refusals_;
    // Last: ended first, once every job it holds has run.
    script::ScriptQueue queue_;
};

}  // namespace quillo::sim
