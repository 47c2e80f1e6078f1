/*
 * Runs at creation, passing the label's own text as the placeholder SetTextFromLoc uses for an
 * empty term.
 */
#include "game/ui/LocalizedText.h"

#include "engine/ui/Text.h"
#include "game/ui/LocUtils.h"

namespace game {

void LocalizedText::OnCreate() {
    eng::Text* label = GetComponent<eng::Text>();
    if (!label) return;
    const std::string authored = label->GetText();
    LocUtils::SetTextFromLoc(*label, m_Term, authored);
}

}  // namespace game
