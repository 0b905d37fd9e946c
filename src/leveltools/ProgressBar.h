#pragma once
// A one-line progress bar for long runs, drawn over itself on a terminal and left out elsewhere
// (a log file or a pipe would fill with its redraws).
#include <chrono>
#include <cstddef>
#include <iosfwd>

namespace brimoza {

class ProgressBar {
public:
    ProgressBar(std::ostream& out, bool shown, std::size_t total);
    // Redraws at most ten times a second.
    void Show(std::size_t done);
    // Clears the line.
    void Finish();

private:
    void Draw(std::size_t done);

    std::ostream& m_out;
    bool m_shown;
    std::size_t m_total;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_drawn;
    bool m_drawnOnce { false };
};

// Whether the stream is the process's standard output or error and that is a terminal.
bool IsTerminal(const std::ostream& stream);

}
