#pragma once

namespace forms
{

// The wait cursor for the length of a long operation: on when built, back to what it was when
// destroyed, exceptions included. Nested hourglasses stack.
class Hourglass
{
  public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

    // Ends this hourglass early (idempotent).
    void release();

  private:
    bool m_active = false;
};

// Turns the wait cursor on or off explicitly, for procedures that switch it at step boundaries.
// Off removes every wait cursor still standing, for all windows.
void hourglassOn();
void hourglassOff();
bool hourglassShown();

} // namespace forms
