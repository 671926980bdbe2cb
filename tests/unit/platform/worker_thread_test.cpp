// The worker thread of background jobs: jobs run off the caller's thread, in
// order, and the worker's end cancels what is left and waits for it.
#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace {

// Records where and in which order it ran; optionally keeps running until
// cancelled.
class TProbeJob : public TBackgroundJob {
 public:
  // The job keeps references to the order and the mutex, so both must outlive it. The tests
  // declare them before the jobs and the worker.
  TProbeJob(int id, std::vector<int>& order, std::mutex& mutex, bool untilCancelled)
      : id_(id), order_(order), mutex_(mutex), untilCancelled_(untilCancelled) {}
  void Run() override {
    // The id is stored before the atomic flags are set, so a thread that has seen started or
    // finished may read it without a lock.
    thread = std::this_thread::get_id();
    started.store(true);
    while (untilCancelled_ && !cancelled.load()) std::this_thread::yield();
    std::lock_guard<std::mutex> lock(mutex_);
    order_.push_back(id_);
    // Set last, so whoever sees finished also sees the id already in the order.
    finished.store(true);
  }
  // Only raises an atomic flag, so it can be called from another thread while Run spins on it. A
  // job cancelled before it starts skips its loop.
  void Cancel() override { cancelled.store(true); }

  std::thread::id thread;
  std::atomic<bool> started{false}, finished{false}, cancelled{false};

 private:
  int id_;
  std::vector<int>& order_;
  std::mutex& mutex_;
  bool untilCancelled_;
};

// Polls with a limit of 30 seconds, so a job that never runs fails the assertion instead of
// hanging the test.
bool WaitFor(const std::atomic<bool>& flag) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!flag.load()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(WorkerThread, RunsJobsInOrderOffTheCallersThread) {
  std::vector<int> order;
  std::mutex mutex;
  std::vector<std::shared_ptr<TProbeJob>> jobs;
  {
    TWorkerThread worker;
    for (int id = 1; id <= 5; ++id) {
      jobs.push_back(std::make_shared<TProbeJob>(id, order, mutex, false));
      worker.Post(jobs.back());
    }
    // Waiting for the last job is enough because jobs run in order. It must happen inside the
    // block, since the worker's end cancels what is left.
    ASSERT_TRUE(WaitFor(jobs.back()->finished));
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
  for (const auto& job : jobs) EXPECT_NE(job->thread, std::this_thread::get_id());
}

TEST(WorkerThread, ItsEndCancelsTheRunningJobAndThoseWaiting) {
  std::vector<int> order;
  std::mutex mutex;
  auto endless = std::make_shared<TProbeJob>(1, order, mutex, true);
  auto waiting = std::make_shared<TProbeJob>(2, order, mutex, true);
  {
    TWorkerThread worker;
    worker.Post(endless);
    worker.Post(waiting);
    // Makes sure the first job is really running, not just queued, when the worker ends. The
    // second is then still waiting behind it.
    ASSERT_TRUE(WaitFor(endless->started));
  }  // would never return if the jobs were not cancelled
  EXPECT_TRUE(endless->cancelled.load());
  EXPECT_TRUE(waiting->cancelled.load());
  EXPECT_TRUE(endless->finished.load());
  // A waiting job is cancelled but still run: finished is set only at the end of Run.
  EXPECT_TRUE(waiting->finished.load());
}

TEST(WorkerThread, HeadlessRunsAJobAtOnceOrWhenTold) {
  std::vector<int> order;
  std::mutex mutex;
  THeadlessBackend backend([](TInputEvent&, bool) { return false; });
  auto now = std::make_shared<TProbeJob>(1, order, mutex, false);
  backend.RunInBackground(now);
  // No wait is needed, because without HoldJobs the backend runs the job on the calling thread
  // before RunInBackground returns.
  EXPECT_TRUE(now->finished.load());
  EXPECT_EQ(now->thread, std::this_thread::get_id());
  // From here jobs are kept until RunHeldJobs, which lets a test look at the state in between.
  backend.HoldJobs = true;
  auto later = std::make_shared<TProbeJob>(2, order, mutex, false);
  backend.RunInBackground(later);
  EXPECT_FALSE(later->started.load());
  EXPECT_EQ(backend.HeldJobCount(), 1u);
  backend.RunHeldJobs();
  EXPECT_TRUE(later->finished.load());
  EXPECT_EQ(backend.HeldJobCount(), 0u);
}

}  // namespace
