#include "game/background_search.h"

#include <atomic>
#include <cstdint>
#include <new>

#include "game/rules/solver/timed_search.h"
#include "platform/backend.h"

// The settled search first, then the timed one below its answer.
class TSearchJob : public TBackgroundJob {
 public:
  TSearchJob(const TPressResult& from, const TSearchLimits& limits, const TSearchLimits& timedLimits)
      : from_(from), search_(from, limits), timed_(timedLimits) {}

  void Run() override {
    Go([this] {
      search_.Run();
      BeginTimed();
      timed_.Run();
      return true;
    });
  }
  // Work is play frames, as the searches count them: any slicing gives the
  // answer Run gives.
  bool RunPart(int64_t work) override {
    return Go([this, work] {
      if (!search_.Done()) {
        search_.Step(work);
        return false;
      }
      BeginTimed();
      return timed_.Step(work);
    });
  }
  void Cancel() override {
    search_.Stop();
    timed_.Stop();
  }

  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  TSearchResult Answer() const {
    // Only a settled road bounds the timed search enough for a frame's
    // wait: a settled dead end or a settled search at its limits is told
    // as it is.
    TSearchResult result = timedBegun_ && search_.Result().Verdict == TSearchVerdict::Solved ? timed_.Result()
                                                                                            : search_.Result();
    if (outOfMemory_) result.Verdict = TSearchVerdict::Unknown;
    return result;
  }

 private:
  template <class TStep>
  bool Go(TStep step) {
    if (Finished()) return true;
    bool done = true;
    try {
      done = step();
    } catch (const std::bad_alloc&) {
      // No room for more boards: a limit like the others, the search gave up.
      outOfMemory_ = true;
    }
    if (done) finished_.store(true, std::memory_order_release);
    return done;
  }

  void BeginTimed() {
    if (timedBegun_) return;
    timedBegun_ = true;
    if (search_.Result().Verdict == TSearchVerdict::Solved) timed_.Begin(from_, search_.Result());
    else timed_.Stop();
  }

  TPressResult from_;
  TStageSearch search_;
  TTimedSearch timed_;
  bool timedBegun_ = false;
  bool outOfMemory_ = false;
  std::atomic<bool> finished_{false};
};

void TBackgroundSearch::Start(const TPressResult& from) {
  Cancel();
  job_ = std::make_shared<TSearchJob>(from, Limits, TimedLimits);
  backend_.RunInBackground(job_);
}

void TBackgroundSearch::StartFromPlay(const TPlayState& play) { Start(SettlePlay(play)); }

void TBackgroundSearch::Cancel() {
  if (!job_) return;
  // The worker may still hold the job; it ends soon and frees it there.
  job_->Cancel();
  job_.reset();
}

std::optional<TSearchResult> TBackgroundSearch::TakeAnswer() {
  if (!job_ || !job_->Finished()) return std::nullopt;
  TSearchResult answer = job_->Answer();
  job_.reset();
  return answer;
}
