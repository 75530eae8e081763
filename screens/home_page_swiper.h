#pragma once
// HomePageSwiper, the home page pager; so far only its start-ready flag, which a new download
// clears so that the pages are built again for the new store.
#include "engine/behaviour.h"
#include "engine/state.h"

namespace zeko {

class HomePageSwiper final : public Behaviour {
public:
    // The pages are built for the current room.
    bool startReady = false;

    const char* DescribeName() const override { return "HomePageSwiper"; }
    void DescribeState(StateWriter& out) const override { out.Field("startReady", startReady); }
};

} // namespace zeko
