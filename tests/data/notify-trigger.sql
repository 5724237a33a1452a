-- Announces every change of live_data on the channel the client listens to.
CREATE FUNCTION notify_live_data_updated() RETURNS trigger AS $$
BEGIN
    PERFORM pg_notify('live_data_updated', '');
    RETURN NULL;
END;
$$ LANGUAGE plpgsql;

CREATE TRIGGER live_data_updated
    AFTER INSERT OR UPDATE ON live_data
    FOR EACH STATEMENT EXECUTE FUNCTION notify_live_data_updated();
