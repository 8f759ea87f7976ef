#include "presenter/presenter.h"

#include <stdexcept>

StringList PresentationScript;

void StartPresentation(int32_t, int32_t) {
    throw std::runtime_error("The presentation is not available in this build.");
}
