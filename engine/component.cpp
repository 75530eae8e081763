/*
 * Reaches the scene through the element, which must already be in one.
 */
#include "engine/component.h"

#include "engine/element.h"

namespace zeko {

Scene& Component::scene() const { return *m_element->scene(); }

} // namespace zeko
