"""Generators of TUK's runtime assets: pictures, skeletons, fonts, sounds."""
