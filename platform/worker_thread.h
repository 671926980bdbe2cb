// One worker thread for background jobs, taken in the order they come: the
// real backend's, so that long work never holds up a frame.
#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/backend.h"

class TWorkerThread {
 public:
  TWorkerThread() = default;
  // Cancels the job running and those waiting, then waits for the thread.
  ~TWorkerThread();
  TWorkerThread(const TWorkerThread&) = delete;
  TWorkerThread& operator=(const TWorkerThread&) = delete;

  // Queues a job; the thread starts with the first one.
  void Post(std::shared_ptr<TBackgroundJob> job);

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<TBackgroundJob>> waiting_;
  std::shared_ptr<TBackgroundJob> running_;
  bool stopping_ = false;
  std::thread thread_;
};
