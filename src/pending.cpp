// Calls into parts of the driver that are not built yet land here, and only here. Each body does
// nothing; whoever builds the real procedure deletes its placeholder.
