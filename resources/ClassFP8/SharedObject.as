dynamic intrinsic class SharedObject
{
	var data:Object;
	static function getLocal(name:String, localPath:String, secure:Boolean):SharedObject;
	function clear():Void;
	function flush(minDiskSpace:Number):Object;
	function getSize():Number;
	function onStatus(infoObject:Object):Void;
}
