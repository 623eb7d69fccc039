/*
 * Splits the work on a command between two threads: parsing and the answer on the caller's, the
 * actions in a job on the queue's, which reports its failures through the host.
 */
#include "script_engine.h"

#include <utility>

#include "run_script.h"

namespace quillo::script {

unsigned char HandOver(ScriptQueue& queue, const char* command, int language_index,
                       const EngineHost& host) {
    if (command == nullptr) return 0;
    ParseResult parsed = ParseScript(command, host.lead);
    if (!parsed.ok) {
        host.rejected(parsed.error);
        return 0;
    }
    const Wording wording{language_index, host.written};
    // Copied before parsed is moved into the job, as the refusal text below still needs it.
    const std::string name = parsed.name;
    const bool queued = queue.Push([parsed = std::move(parsed), wording, &host] {
        try {
            const std::unique_ptr<ScriptExecutor> executor = host.executor(wording.language_index);
            std::string reason;
            if (!RunActions(parsed, *executor, &reason, wording)) host.failed(reason);
        } catch (...) {
            // Also reached when making the executor throws, before any action has run.
            host.failed(FailureText(MessageId::StoppedUnexpectedly, wording.language_index,
                                    {wording.Written(parsed.name)}));
        }
    });
    if (!queued) {
        host.refused(FailureText(MessageId::QueueFull, language_index, {wording.Written(name)}));
    }
    return 1;
}

}  // namespace quillo::script
