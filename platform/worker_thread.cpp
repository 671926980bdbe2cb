#include "platform/worker_thread.h"

TWorkerThread::~TWorkerThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    for (auto& job : waiting_) job->Cancel();
    if (running_) running_->Cancel();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TWorkerThread::Post(std::shared_ptr<TBackgroundJob> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void TWorkerThread::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing left to run
    running_ = std::move(waiting_.front());
    waiting_.pop_front();
    // A job cancelled before it began still runs: it returns at once and
    // keeps its answer consistent for its owner.
    std::shared_ptr<TBackgroundJob> job = running_;
    lock.unlock();
    job->Run();
    job.reset();
    lock.lock();
    running_.reset();
  }
}
