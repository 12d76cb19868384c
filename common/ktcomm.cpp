#include "common/ktcomm.h"

namespace ktcomm {

void vcLoadKtcommon() {}

int vcNtOr95() { return 1; }

}  // namespace ktcomm
