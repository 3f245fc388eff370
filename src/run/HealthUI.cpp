#include "run/HealthUI.h"

#include "core/Functions.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Play.h"

void HealthUI::start() {
    if (!Play::Instance || !healthSlider) return;
    // the run's set-up has run by now (its hooks come first) and fixed the starting health
    healthSlider->set_max_value(static_cast<float>(Play::Instance->health));
    healthSlider->set_value(static_cast<float>(Play::Instance->health));
}

void HealthUI::damaged() {
    update_bar();
    isDamaged = true;
    t = 0;
}

void HealthUI::update_bar() {
    if (!Play::Instance) return;
    const int health = Play::Instance->health;
    if (healthSlider) healthSlider->set_value(static_cast<float>(health));
    if (HP_text) HP_text->set_text(Functions::change_display_num(health));
}

void HealthUI::update() {
    // once the dog has gone the overlay keeps whatever colour it had
    if (!Play::Instance || !Play::Instance->theDog) return;
    if (damageImage) {
        if (isDamaged)
            damageImage->set_color(flashColour);
        else
            damageImage->set_color(pd::lerp(damageImage->color(), pd::Color::clear(), t >= 1 ? 1.0f : t));
    }
    if (t < 1) t += flashSpeed > 0 ? world().time().delta / flashSpeed : 1.0f;
    isDamaged = false;
}
