/*
 * Defines the skin logging category, which shows warnings and above by default.
 */
#include "form_state/skin_log.h"

Q_LOGGING_CATEGORY(lcSkin, "dtu.skin", QtWarningMsg)
