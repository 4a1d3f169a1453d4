/*
 * Defines one numeric resource identifier, included at most once per source.
 */
#pragma once

#define IDI_TESSIL 1
