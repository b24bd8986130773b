// Country, province and unique-call identification live in this library.
