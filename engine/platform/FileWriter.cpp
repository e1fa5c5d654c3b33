/*
 * Passes jobs from the calling thread to one background thread through queue_, and outcomes back
 * through finished_, both guarded by mutex_. Run holds the lock except during the disk write
 * itself, so callers can queue more work meanwhile. Callbacks run in Poll, or inside Write when
 * waitForWrites is set.
 */
#include "engine/platform/FileWriter.h"

#include <algorithm>

namespace engine {

// thread_ is declared last in the class, so the mutex, queue and flags exist before Run uses them.
FileWriter::FileWriter() : thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();  // the thread empties the queue before it ends
}

void FileWriter::Write(std::filesystem::path path, std::string bytes, Done done) {
    if (waitForWrites) {
        Flush();  // an earlier write of the same file must not land after this one
        FileStatus status = Storage::WriteFileAtomic(path, bytes);
        if (done) done(status);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A job Run has already taken is no longer in the queue, so a new write of its path is
        // queued and lands after it.
        auto same = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; });
        if (same != queue_.end()) {
            same->bytes = std::move(bytes);
            if (done) same->done.push_back(std::move(done));
        } else {
            queue_.push_back(Job{std::move(path), std::move(bytes), {}});
            if (done) queue_.back().done.push_back(std::move(done));
        }
    }
    wake_.notify_one();
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing is left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Covers the time when the job is in neither queue_ nor finished_; without it Flush could
        // return in the middle of a write.
        busy_ = true;
        lock.unlock();
        FileStatus status = Storage::WriteFileAtomic(job.path, job.bytes);
        lock.lock();
        busy_ = false;
        finished_.push_back(Outcome{std::move(status), std::move(job.done)});
        idle_.notify_all();
    }
}

void FileWriter::Poll() {
    std::vector<Outcome> done;
    {
        std::lock_guard lock(mutex_);
        // Callbacks run after the lock is released, so one may call Write without deadlock.
        done.swap(finished_);
    }
    for (Outcome& o : done)
        for (Done& d : o.done) d(o.status);
}

void FileWriter::Flush() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    Poll();
}

}  // namespace engine
