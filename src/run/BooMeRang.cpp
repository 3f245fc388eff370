#include "run/BooMeRang.h"

void BooMeRang::update() {
    if (time > 100) object().destroy();
    ++time;
}
