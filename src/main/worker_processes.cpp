/*
 * Forks one child per item, up to the worker limit at a time, and carries each child's answer back
 * as text through a pipe. The parent loops over three steps: fill free slots, poll the read ends
 * of the pipes, then collect what arrived. End of file on a pipe means that the child is done; its
 * exit status then decides whether the received text is a result or the detail of a failure.
 */
#include "main/worker_processes.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace gridlot {

namespace {

using Clock = std::chrono::steady_clock;

// Also bounds how late a timeout is noticed, since a hung child sends nothing that would wake the
// poll.
constexpr int kPollMilliseconds = 100;

struct RunningItem {
  int item = 0;
  pid_t pid = -1;
  int readEnd = -1;
  std::string received;
  Clock::time_point started;
  bool timedOut = false;
};

// A write to a pipe may take just part of the text, so the loop goes on from the count already
// written.
void WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t result = write(fd, text.data() + written, text.size() - written);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return;
    written += size_t(result);
  }
}

// An exception must not unwind into the parent's copied stack, so it ends here as text plus exit
// code 3, which EndOf turns into "exited with code 3: the work threw: ...".
[[noreturn]] void RunChild(int item, int writeEnd, const std::function<std::string(int)>& work) {
  int code = 0;
  try {
    WriteAll(writeEnd, work(item));
  } catch (const std::exception& error) {
    WriteAll(writeEnd, std::string("the work threw: ") + error.what());
    code = 3;
  } catch (...) {
    WriteAll(writeEnd, "the work threw something that is not an exception");
    code = 3;
  }
  close(writeEnd);
  // _exit flushes no stdio buffers, so pending messages have to go out before it.
  std::fflush(stderr);
  _exit(code);  // no atexit handlers or static destructors of the parent's copy
}

// The timeout is tested first because its SIGKILL would otherwise read as a crash by signal 9. The
// limit is shown in whole seconds: 2.5 gives "2 s".
WorkerOutcome EndOf(const RunningItem& running, int status, double timeoutSeconds) {
  WorkerOutcome outcome;
  if (running.timedOut) {
    outcome.text = "stopped after " + std::to_string(int(timeoutSeconds)) + " s without an answer";
  } else if (WIFSIGNALED(status)) {
    outcome.text = "the worker process was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                   strsignal(WTERMSIG(status)) + ")";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    outcome.text = "the worker process exited with code " + std::to_string(WEXITSTATUS(status)) +
                   (running.received.empty() ? "" : ": " + running.received);
  } else {
    outcome.finished = true;
    outcome.text = running.received;
  }
  return outcome;
}

}  // namespace

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? int(online) : 1;
}

void RunInWorkerProcesses(int count, const WorkerOptions& options, const std::function<std::string(int item)>& work,
                          const std::function<void(int item, const WorkerOutcome& outcome)>& onDone) {
  const int workers = std::max(1, options.workers);
  std::vector<RunningItem> running;
  int next = 0;
  // A fork copies unflushed output, which the children could then print again.
  std::fflush(stdout);
  std::fflush(stderr);
  while (next < count || !running.empty()) {
    while (next < count && int(running.size()) < workers) {
      int ends[2];
      if (pipe(ends) != 0) {
        onDone(next, {false, std::string("no pipe for a worker: ") + std::strerror(errno)});
        ++next;
        continue;
      }
      const pid_t pid = fork();
      if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        onDone(next, {false, std::string("no worker process: ") + std::strerror(errno)});
        ++next;
        continue;
      }
      if (pid == 0) {
        close(ends[0]);
        // The child inherits the read ends of its siblings' pipes and has no use for them.
        for (const RunningItem& other : running) close(other.readEnd);
        RunChild(next, ends[1], work);
      }
      // Needed for end of file to arrive: a write end left open here, or inherited by later
      // children, would keep the pipe alive after its worker exits.
      close(ends[1]);
      running.push_back({next, pid, ends[0], {}, Clock::now(), false});
      ++next;
    }

    std::vector<pollfd> watched;
    for (const RunningItem& item : running) watched.push_back({item.readEnd, POLLIN, 0});
    const int ready = poll(watched.data(), nfds_t(watched.size()), kPollMilliseconds);
    if (ready < 0 && errno != EINTR) break;

    std::vector<RunningItem> still;
    for (size_t index = 0; index < running.size(); ++index) {
      RunningItem& item = running[index];
      bool ended = false;
      // Reading while the child still runs keeps a long answer from blocking on a full pipe. Each
      // pass takes at most 4096 bytes, so 10000 bytes need at least three.
      if (watched[index].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[4096];
        const ssize_t got = read(item.readEnd, buffer, sizeof(buffer));
        if (got > 0) {
          item.received.append(buffer, size_t(got));
        } else if (got == 0 || errno != EINTR) {
          ended = true;
        }
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - item.started).count();
      if (!ended && options.itemTimeoutSeconds > 0 && seconds > options.itemTimeoutSeconds) {
        kill(item.pid, SIGKILL);
        item.timedOut = true;
        ended = true;
      }
      if (!ended) {
        still.push_back(std::move(item));
        continue;
      }
      close(item.readEnd);
      int status = 0;
      // Reaps the child, so no zombie stays behind, and yields the status for EndOf.
      while (waitpid(item.pid, &status, 0) < 0 && errno == EINTR) {
      }
      onDone(item.item, EndOf(item, status, options.itemTimeoutSeconds));
    }
    running = std::move(still);
  }
}

}  // namespace gridlot
