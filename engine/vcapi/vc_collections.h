#pragma once
// Engine exports of the collections: card boxes and the card library,
// notebooks, user books and root libraries.
#include "engine/vcapi/vc_cards.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_roots.h"
#include "engine/vcapi/vc_userbooks.h"
