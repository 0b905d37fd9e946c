#include "leveltools/ProgressBar.h"
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace brimoza {

namespace {
constexpr int Width = 40;
}

ProgressBar::ProgressBar(std::ostream& out, bool shown, std::size_t total)
    : m_out(out)
    , m_shown(shown && total > 0)
    , m_total(total)
    , m_started(std::chrono::steady_clock::now())
{
}

void ProgressBar::Show(std::size_t done)
{
    if (!m_shown)
        return;
    auto now = std::chrono::steady_clock::now();
    if (m_drawnOnce && now - m_drawn < std::chrono::milliseconds(100) && done < m_total)
        return;
    m_drawn = now;
    m_drawnOnce = true;
    Draw(done);
}

void ProgressBar::Draw(std::size_t done)
{
    double part = static_cast<double>(done) / static_cast<double>(m_total);
    int filled = static_cast<int>(part * Width);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') + std::string(static_cast<std::size_t>(Width - filled), '.') + "] ";
    char figures[96];
    std::snprintf(figures, sizeof figures, "%3d%%  %zu/%zu flights  %.0f s", static_cast<int>(part * 100), done, m_total, elapsed);
    if (done > 0 && done < m_total) {
        char left[32];
        std::snprintf(left, sizeof left, ", about %.0f s left", elapsed / part - elapsed);
        m_out << line << figures << left << "   " << std::flush;
        return;
    }
    m_out << line << figures << "   " << std::flush;
}

void ProgressBar::Finish()
{
    if (m_shown && m_drawnOnce)
        m_out << "\r" << std::string(Width + 70, ' ') << "\r" << std::flush;
}

bool IsTerminal(const std::ostream& stream)
{
    if (&stream == &std::cerr || &stream == &std::clog)
        return isatty(STDERR_FILENO) == 1;
    if (&stream == &std::cout)
        return isatty(STDOUT_FILENO) == 1;
    return false;
}

}
