// The frame script of the movie that places the clip "ball" with its handlers.
flash.external.ExternalInterface.call("trace", "frame " + typeof (ball));
