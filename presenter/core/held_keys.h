#pragma once

#include <vector>

// HeldKeys
// Which keys are down, so that a held key acts once whatever the load. The X server reports a
// held key as one press after another (detectable auto-repeat) and one release at the end: a
// press of a key already down is the keyboard's repeat, however late the program gets to it.
// Keys are numbered by the caller, one number per physical key, so that shift pressed or let go
// in between changes nothing.
//   Press(65) == true, Press(65) == false, Release(65), Press(65) == true
// A key released while another window had the focus looks held until its next release, so its
// next press does not act.
class HeldKeys {
public:
    // True when the press acts: the key was not down.
    bool Press(int key);
    void Release(int key);

private:
    std::vector<int> m_down;
};
