// The caption each catalogue row's control carries on the form, in English and in Chinese, as
// the skins' page files give it ("Main server" / "主服务器" for the control "Server's Ip").
#pragma once

#include <span>

struct RowCaption {
  const char* name;  // the control name
  const char* english;
  const char* chinese;
};

// One entry per control the form captions, in catalogue order; the rows on no page ("LORA ver")
// and the "EL transmit channel" lines have none.
std::span<const RowCaption> RowCaptions();
