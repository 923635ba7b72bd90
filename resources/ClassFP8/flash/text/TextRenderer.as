intrinsic class flash.text.TextRenderer
{
	static var antiAliasType:String;
	static var displayMode:String;
	static var maxLevel:Number;
	static function setAdvancedAntialiasingTable(fontName:String, fontStyle:String, colorType:String, advancedAntialiasingTable:Array):Void;
}
