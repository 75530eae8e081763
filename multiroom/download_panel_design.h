#pragma once
// The download-panel design line: what the download panel of the next start shows before the
// group design is fetched again. Six fields, each followed by ';': top colour, download text
// colour, centre-picture flag, centre picture, bottom-picture flag, bottom picture.
#include <string>

#include "sync/design_records.h"

namespace zeko {

std::string DownloadPanelDesignLine(const DesignMultiApp& design);

} // namespace zeko
