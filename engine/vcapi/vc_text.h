#pragma once
// Engine exports of the text family: word text getters and drawers, print
// files and card printing, sample and cloze sentences.
#include "engine/vcapi/vc_text_draw.h"
#include "engine/vcapi/vc_text_get.h"
#include "engine/vcapi/vc_text_print.h"
#include "engine/vcapi/vc_text_sentence.h"
