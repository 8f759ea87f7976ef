/*
 * Keeps the down keys in a vector, so a second Press acts only after Release.
 */
#include "presenter/core/held_keys.h"

#include <algorithm>

bool HeldKeys::Press(int key) {
    if (std::find(m_down.begin(), m_down.end(), key) != m_down.end()) return false;
    m_down.push_back(key);
    return true;
}

void HeldKeys::Release(int key) {
    std::erase(m_down, key);
}
