#include "common/listen_log.h"
