#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <utility>

// Thrown out of a long piece of work that its Job has stopped.
struct JobCancelled {};

// The progress of a long piece of work and the way to stop it. The work says
// how many steps it will take, then counts them; every `interval` steps, and
// at the start, the job's report hears how far the work has gone and answers
// whether it may go on. Once it has said no, the step that asked throws
// JobCancelled. A job without a report never stops the work: a scan given no
// job, or a default one, runs as it always did.
class Job final {
public:
    // Told (done, total); false stops the work.
    using Report = std::function<bool(std::int64_t, std::int64_t)>;

    Job() = default;
    explicit Job(Report report, std::int64_t interval = 2048)
        : m_report(std::move(report)), m_interval(interval > 0 ? interval : 1)
    {
    }

    // A new stretch of `total` steps; the report hears of it at once.
    void begin(std::int64_t total)
    {
        m_total = total;
        m_done = 0;
        m_next = m_interval;
        poll();
    }
    // One more step done.
    void step()
    {
        if (++m_done >= m_next) {
            m_next = m_done + m_interval;
            poll();
        }
    }
    // Asks the report now.
    void poll()
    {
        if (m_report && !m_report(m_done, m_total)) throw JobCancelled{};
    }

    // Runs `step`, a piece of the work that can neither count its steps nor
    // stop part-way (a sort, flushing a file to disk, closing a zip archive),
    // on a thread of its own, and hears the report meanwhile every few tens
    // of milliseconds, so that the window stays alive. The report is told
    // (0, 0) then: a stretch of unknown length. A stop asked for meanwhile
    // takes effect as soon as the step is over; an exception of the step
    // passes through. `step` must touch nothing the report touches.
    void runAside(const std::function<void()>& step)
    {
        if (!m_report) {
            step();
            return;
        }
        m_total = 0;
        m_done = 0;
        std::future<void> result = std::async(std::launch::async, step);
        bool stop = !m_report(0, 0);
        while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            stop = !m_report(0, 0) || stop;
        result.get();
        if (stop) throw JobCancelled{};
    }

    std::int64_t done() const { return m_done; }
    std::int64_t total() const { return m_total; }

    // Begins and steps a job that may be missing.
    static void begin(Job* job, std::int64_t total)
    {
        if (job) job->begin(total);
    }
    static void step(Job* job)
    {
        if (job) job->step();
    }
    static void runAside(Job* job, const std::function<void()>& step)
    {
        if (job)
            job->runAside(step);
        else
            step();
    }

private:
    Report m_report;
    std::int64_t m_interval = 2048;
    std::int64_t m_total = 0;
    std::int64_t m_done = 0;
    std::int64_t m_next = 2048;
};
