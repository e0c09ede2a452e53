#pragma once

// RB_FIELD(v, member) declares a field whose key in files is the member's own name, so the name
// is written once: it stands for RB_FIELD(v, member). Where key and member differ (a key
// with odd letters, a member with a trailing underscore), write v.Field("key", member).
#define RB_FIELD(visitor, member) (visitor).Field(#member, member)
