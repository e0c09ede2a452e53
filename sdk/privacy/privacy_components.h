#pragma once

namespace Plumkin {

// The gate, its locks, the agreement panel and the policy popup, by their scene-file names.
void RegisterPrivacyComponents();

}  // namespace Plumkin
