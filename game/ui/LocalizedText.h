#pragma once
// Gives the text label on its object the translation of m_Term in the
// current language when it is created (the authored text stays when the
// term is empty).
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class LocalizedText : public eng::Component {
public:
    std::string m_Term;

    static void Describe(eng::Fields<LocalizedText>& f) { f.Field("m_Term", &LocalizedText::m_Term); }

    void OnCreate() override;
};

}  // namespace game
